// The plug-in framework's Java VM.
#include "sdk/plugins/PluginJniHelper.h"

namespace plugins {

namespace {
void* g_vm = nullptr;
}

void PluginJniHelper::setJavaVM(void* vm) {
    g_vm = vm;
}

void* PluginJniHelper::getJavaVM() {
    return g_vm;
}

}  // namespace plugins
