// The plug-in framework's hold on the Java VM, given to it by the library's load hook.
#pragma once

namespace plugins {

// The VM is kept as an opaque pointer (a JavaVM* on the phone): the desktop plug-ins never call
// into Java, so the framework needs no JNI headers of its own.
class PluginJniHelper {
public:
    static void setJavaVM(void* vm);
    static void* getJavaVM();
};

}  // namespace plugins
