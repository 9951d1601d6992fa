// The address the tests give every service they do not start themselves: nothing can answer there.
#pragma once

namespace ddztest {

// Port 1 is a privileged port no test or local try listens on, so a connection there is refused at once
// (no wait for a timeout) and a test's requests never reach a service a developer runs on the machine.
inline constexpr char kNoServiceHostPort[] = "127.0.0.1:1";
inline constexpr char kNoServiceUrl[] = "http://127.0.0.1:1";

}  // namespace ddztest
