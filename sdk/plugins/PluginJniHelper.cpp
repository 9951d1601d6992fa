// The plug-in framework's Java VM.
#include "sdk/plugins/PluginJniHelper.h"

namespace plugins {

namespace {
JavaVM* g_vm = nullptr;
}

void PluginJniHelper::setJavaVM(JavaVM* vm) {
    g_vm = vm;
}

JavaVM* PluginJniHelper::getJavaVM() {
    return g_vm;
}

}  // namespace plugins
