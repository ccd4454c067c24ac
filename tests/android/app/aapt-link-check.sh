#!/usr/bin/env bash
# Links the app's manifest and resources with Debian's Android packaging tools
# against Debian's Android framework resources, as the Android Gradle plugin
# does (it writes the package name and the SDK levels of app/build.gradle.kts
# into the manifest first), then checks what a phone would read from the
# result: the package, the launcher activity, the orientation, the
# configuration changes the activity handles itself, the SDK levels, the GLES 2
# feature, the theme and the icon.
#   aapt-link-check.sh SOURCE_DIR ANDROID_RES_DIR WORK_DIR
set -euo pipefail
src="$1"; generated="$2"; work="$3"
app="$src/android/app"
framework=/usr/share/android-framework-res/framework-res.apk
rm -rf "$work"; mkdir -p "$work"

fail() { echo "aapt-link-check: $*" >&2; exit 1; }
gradle_value() { # the value after `NAME =` in app/build.gradle.kts
  sed -n "s/^[[:space:]]*$1 = \"\{0,1\}\([^\"]*\)\"\{0,1\}[[:space:]]*$/\1/p" "$app/build.gradle.kts" | head -1
}
namespace=$(gradle_value namespace); min=$(gradle_value minSdk); target=$(gradle_value targetSdk)
code=$(gradle_value versionCode); name=$(gradle_value versionName)
[[ -n "$namespace" && -n "$min" && -n "$target" ]] || fail "no namespace, minSdk or targetSdk in app/build.gradle.kts"

sed "s|<manifest |<manifest package=\"$namespace\" |" "$app/src/main/AndroidManifest.xml" > "$work/AndroidManifest.xml"
aapt2 compile --dir "$app/src/main/res" -o "$work/res.zip"
aapt2 compile --dir "$generated" -o "$work/icons.zip"
aapt2 link -o "$work/app.apk" -I "$framework" --manifest "$work/AndroidManifest.xml" \
  --min-sdk-version "$min" --target-sdk-version "$target" --version-code "$code" --version-name "$name" \
  --proguard "$work/aapt-rules.pro" -R "$work/res.zip" -R "$work/icons.zip" --auto-add-overlay

badging=$(aapt dump badging "$work/app.apk")
tree=$(aapt dump xmltree "$work/app.apk" AndroidManifest.xml)
expect() { # what, text, pattern
  grep -Eq "$3" <<<"$2" || fail "$1: no line matching /$3/ in
$2"
}
expect "package" "$badging" "^package: name='org\.lumora\.cpp'"
expect "minSdk" "$badging" "^sdkVersion:'24'$"
expect "launcher activity" "$badging" "^launchable-activity: name='org\.lumora\.cpp\.AppActivity'"
expect "label" "$badging" "^application-label:'Rotorfall'$"
expect "icon" "$badging" "^application: label='Rotorfall' icon='res/mipmap-[a-z]*-v4/ic_launcher\.png'"
expect "GLES 2" "$badging" "uses-gl-es: '0x20000'"
# sensorLandscape is 6; orientation|keyboard|keyboardHidden|screenSize are
# 0x80|0x10|0x20|0x400 (and more) in the configChanges flags.
expect "orientation" "$tree" "android:screenOrientation\(0x0101001e\)=\(type 0x10\)0x6$"
flags=$(sed -n 's/.*android:configChanges(0x0101001f)=(type 0x11)\(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
[[ -n "$flags" ]] || fail "no configChanges on the activity"
for bit in 0x80 0x10 0x20 0x400; do
  (( (flags & bit) == bit )) || fail "configChanges $flags lacks $bit"
done
expect "exported" "$tree" "android:exported\(0x01010010\)=\(type 0x12\)0xffffffff"
# The theme is the app's own style, whose parent is the platform's full-screen one.
expect "theme" "$tree" "android:theme\(0x01010000\)=@0x7f"
aapt dump --values resources "$work/app.apk" | grep -A3 "style/Theme.Rotorfall" | grep -q "Parent=0x0103" ||
  fail "Theme.Rotorfall does not derive from a platform style"
echo "aapt-link-check: org.lumora.cpp links against $(aapt dump badging "$framework" | sed -n "s/^package: .*versionName='\([^']*\)'.*/framework-res \1/p")"
