// What the Android host (or a test standing in for it) calls on the module.
#pragma once
#include <memory>

#include "engine/Application.h"
#include "engine/JavaBridge.h"

// Writes the "main" log line and makes the one GameApp (idempotent).
engine::Application& rotorfallModuleInit();
// A Java bridge over the VM the module was loaded into.
std::unique_ptr<engine::JavaBridge> rotorfallMakeJavaBridge();
