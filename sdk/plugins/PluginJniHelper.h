// The plug-in framework's hold on the Java VM, given to it by the library's load hook.
#pragma once

#include <jni.h>

namespace plugins {

class PluginJniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
};

}  // namespace plugins
