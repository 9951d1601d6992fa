// The calls the game makes into the application's Java side: static methods looked up by class, name,
// signature.
#pragma once

#include <string>
#include <vector>

namespace jside {

// One argument of a static call: an int or a (UTF-8) text, as the method's signature says.
struct JavaArg {
    enum class Kind { Int, Text };
    Kind kind;
    int number;
    std::string text;

    static JavaArg Int(int v) { return JavaArg{Kind::Int, v, std::string()}; }
    static JavaArg Text(const char* v) { return JavaArg{Kind::Text, 0, v ? v : ""}; }
};

// The value a method returned; the member that its signature's return type names is set.
struct JavaResult {
    int number = 0;
    bool flag = false;
    float real = 0.0f;
    std::string text;  // UTF-8
};

// The same bridge runs over a real Java VM, over the desktop host's answers or over a test fake.
class JavaCaller {
public:
    virtual ~JavaCaller() = default;
    // Calls the static method when the class has it. False (and nothing called) when the class
    // or the method with that exact signature is missing.
    virtual bool callStatic(const std::string& className, const std::string& method,
                            const std::string& signature, const std::vector<JavaArg>& args,
                            JavaResult* result) = 0;
};

}  // namespace jside
