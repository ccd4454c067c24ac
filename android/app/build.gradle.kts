plugins {
    id("com.android.application")
}

// The generated asset tree and launcher icons, made on a Debian machine by the
// project's own build (rotorfall.build in gradle.properties, relative to android/).
val rotorfallBuild: File = rootProject.file(providers.gradleProperty("rotorfall.build").get())

android {
    namespace = "org.lumora.cpp"
    compileSdk = 36
    ndkVersion = "27.2.12479018"

    defaultConfig {
        applicationId = "org.lumora.cpp"
        minSdk = 24
        targetSdk = 36
        versionCode = 1
        versionName = "1.0.0"
        ndk {
            abiFilters += listOf("arm64-v8a", "armeabi-v7a", "x86_64")
        }
        externalNativeBuild {
            cmake {
                // Only the module: no window, tests, benchmarks or asset generator.
                // The asset tree also gives the engine its built-in face.
                arguments += listOf(
                    "-DROTORFALL_DESKTOP=OFF", "-DROTORFALL_TESTS=OFF", "-DROTORFALL_BENCH=OFF",
                    "-DROTORFALL_ASSETS=OFF", "-DANDROID_STL=c++_static",
                    "-DROTORFALL_ASSET_DIR=" + rotorfallBuild.resolve("assets").absolutePath,
                )
                targets += "rotorfall_module"
            }
        }
    }

    externalNativeBuild {
        cmake {
            path = file("../../CMakeLists.txt")
            version = "3.22.1"
        }
    }

    buildTypes {
        release {
            isMinifyEnabled = true
            proguardFiles(getDefaultProguardFile("proguard-android-optimize.txt"), "proguard-rules.pro")
        }
    }

    sourceSets {
        getByName("main") {
            assets.srcDir(rotorfallBuild.resolve("assets"))
            res.srcDir(rotorfallBuild.resolve("android-res"))
        }
    }

    compileOptions {
        sourceCompatibility = JavaVersion.VERSION_17
        targetCompatibility = JavaVersion.VERSION_17
    }
}
