// The Java VM the JVM tests run in (started by main(), with the host classes
// on its class path and the module loaded).
#pragma once
#include <jni.h>

JNIEnv* jvmEnv();
