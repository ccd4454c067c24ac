/*
 * Turns a text key and a language into a string to show, and a key into its name. Two constant
 * tables pair keys with strings; ownText() searches the table of one language and may answer null,
 * while text() builds on it, tries the English table next and ends with an empty string.
 * textName() goes another way: it takes the key's number as an index, so the names must stand in
 * the enum's order, though the rows of the tables may stand in any. Nothing here changes at run
 * time, so the calls need no order.
 */
#include "ShellText.h"

#include <array>

namespace frontend {

namespace {

// A row carries its own key, so it is found by key and not by position: moving a row changes
// nothing, and a forgotten one affects that key alone instead of shifting those after it.
struct Entry {
    Text key;
    // Points at a string literal, which lives as long as the program: callers may keep the pointer
    // and must not free it.
    const char* text;
};

// The last resort of text(): a key without a row here and in the chosen language reads as an empty
// string, and no compile-time check covers the rows. Rows with a % are printf-style formats, so
// their arguments must match in type and order (%lld takes a long long). WaitHoursMinutes with 3
// and 5 gives "3 h 05 min"; VolumePercent with 70 gives "Volume 70%".
constexpr Entry kEnglish[] = {
    {Text::Paused, "Paused"},
    {Text::Resume, "Resume"},
    {Text::Settings, "Settings"},
    {Text::LeaveBattle, "Leave battle"},
    {Text::QuitGame, "Quit game"},
    {Text::MenuHelp, "Arrows choose, Enter picks, Esc goes back"},
    {Text::MasterVolume, "Master volume"},
    {Text::MusicVolume, "Music"},
    {Text::EffectsVolume, "Effects"},
    {Text::Mute, "Mute"},
    {Text::Fullscreen, "Fullscreen"},
    {Text::Language, "Language"},
    {Text::KeyHints, "Key hints"},
    {Text::HoldToFire, "Hold to fire"},
    {Text::On, "On"},
    {Text::Off, "Off"},
    {Text::Back, "Back"},
    {Text::PressAKey, "Press a key (Esc: keep)"},
    {Text::KeysTitle, "Keys"},
    {Text::GamepadHelp, "Gamepad: stick or d-pad fly, A fire, X Y B specials, shoulders shield, Start pause"},
    {Text::SettingsHelp, "Left and right change, Enter picks a new key"},
    {Text::LanguageNext, "from the next screen"},
    {Text::ActionFire, "Fire"},
    {Text::ActionShield, "Shield"},
    {Text::ActionSpecial1, "Special 1"},
    {Text::ActionSpecial2, "Special 2"},
    {Text::ActionSpecial3, "Special 3"},
    {Text::ActionPause, "Pause"},
    {Text::ActionMute, "Mute"},
    {Text::ActionVolumeDown, "Volume down"},
    {Text::ActionVolumeUp, "Volume up"},
    {Text::ActionFullscreen, "Fullscreen"},
    {Text::ActionUp, "Fly up"},
    {Text::ActionDown, "Fly down"},
    {Text::ActionLeft, "Fly left"},
    {Text::ActionRight, "Fly right"},
    {Text::Leaderboard, "Leaderboard"},
    {Text::BestScore, "Best score"},
    {Text::TotalScore, "Total score"},
    {Text::Crystals, "Crystals"},
    {Text::HeliLevel, "Helicopter level"},
    {Text::CloseHint, "Click or press Esc to close"},
    {Text::ChestTitle, "Daily crystal chest: 1,000,000"},
    {Text::ChestOpen, "Open the chest"},
    {Text::ChestNextIn, "Next chest in %s"},
    {Text::ChestGranted, "1,000,000 crystals added"},
    {Text::ChestNotYet, "The chest is empty until tomorrow"},
    {Text::ShareText, "I'm flying in Rotorfall - a helicopter shooter. Can you beat my score?"},
    {Text::ShareCopied, "Share text copied to the clipboard"},
    {Text::ShareFailed, "Could not reach the clipboard"},
    {Text::RateThanks, "Thank you for rating Rotorfall!"},
    {Text::VolumePercent, "Volume %d%%"},
    {Text::Muted, "Muted"},
    {Text::HintSpace, "Space"},
    {Text::HintMove, "Arrows / WASD / drag"},
    {Text::SavingOff, "saving is off"},
    {Text::PauseButton, "Pause"},
    {Text::WaitHoursMinutes, "%lld h %02lld min"},
    {Text::WaitMinutes, "%lld min"},
    {Text::LanguageAuto, "Automatic (%s)"},
    {Text::SaveStopped, "Saving has stopped working: progress from now on is not kept"},
    {Text::SaveWorksAgain, "Saving works again"},
    {Text::SaveUnavailable, "Progress cannot be saved on this device: this game is not kept"},
    {Text::SaveInUse, "Another running game has the save"},
    {Text::PlayWithoutSaving, "Play without saving"},
    {Text::Loading, "Loading..."},
    {Text::CannotStart, "Rotorfall cannot start"},
    {Text::StartFailed, "The game stopped while starting: %s"},
    {Text::NoWebGL, "This browser has no WebGL, which the game draws with. Turn on hardware acceleration in the "
                    "browser's settings, or try another browser."},
    {Text::NoWebAssembly, "This browser cannot run WebAssembly. Please try a current browser."},
    {Text::ProgramNotLoaded, "The game's program could not be loaded."},
    {Text::OpenElsewhere, "Rotorfall is open in another tab"},
    {Text::OpenElsewhereWait, "Only one tab plays on the saved progress. This one starts by itself when the other is "
                              "closed."},
    {Text::StorageNone, "This browser keeps no storage for this page (%s): you can play, but nothing is saved: "
                        "progress lasts until the page is closed."},
    {Text::StorageUnreadable, "Your saved progress could not be read from the browser's storage (%s). You can play, "
                              "but nothing is saved, so the saved progress stays as it was. Reload the page to try "
                              "again."},
    {Text::StorageSaveFailed, "Progress could not be saved in the browser's storage (%s). The game goes on and tries "
                              "again at every save."},
    {Text::StorageFull, "the browser's storage for this page is full"},
};

// A format keeps the conversions of its English row in the same order, because one set of
// arguments has to fit both languages; the place in the sentence is free, as ChestNextIn shows
// with words after its %s. The font named by kChineseTextFont is made from this table, so a
// character used here for the first time calls for the font to be made again.
constexpr Entry kChinese[] = {
    {Text::Paused, "已暂停"},
    {Text::Resume, "继续"},
    {Text::Settings, "设置"},
    {Text::LeaveBattle, "离开战斗"},
    {Text::QuitGame, "退出游戏"},
    {Text::MenuHelp, "方向键选择，回车确认，Esc 返回"},
    {Text::MasterVolume, "总音量"},
    {Text::MusicVolume, "音乐"},
    {Text::EffectsVolume, "音效"},
    {Text::Mute, "静音"},
    {Text::Fullscreen, "全屏"},
    {Text::Language, "语言"},
    {Text::KeyHints, "按键提示"},
    {Text::HoldToFire, "按住连发"},
    {Text::On, "开"},
    {Text::Off, "关"},
    {Text::Back, "返回"},
    {Text::PressAKey, "请按一个键（Esc：不变）"},
    {Text::KeysTitle, "按键"},
    {Text::GamepadHelp, "手柄：摇杆或方向键飞行，A 开火，X Y B 特技，肩键护盾，Start 暂停"},
    {Text::SettingsHelp, "左右键调整，回车设定新按键"},
    {Text::LanguageNext, "下一个画面起生效"},
    {Text::ActionFire, "开火"},
    {Text::ActionShield, "护盾"},
    {Text::ActionSpecial1, "特技 1"},
    {Text::ActionSpecial2, "特技 2"},
    {Text::ActionSpecial3, "特技 3"},
    {Text::ActionPause, "暂停"},
    {Text::ActionMute, "静音"},
    {Text::ActionVolumeDown, "音量减小"},
    {Text::ActionVolumeUp, "音量增大"},
    {Text::ActionFullscreen, "全屏"},
    {Text::ActionUp, "向上飞"},
    {Text::ActionDown, "向下飞"},
    {Text::ActionLeft, "向左飞"},
    {Text::ActionRight, "向右飞"},
    {Text::Leaderboard, "排行榜"},
    {Text::BestScore, "最高分"},
    {Text::TotalScore, "总分"},
    {Text::Crystals, "水晶"},
    {Text::HeliLevel, "直升机等级"},
    {Text::CloseHint, "点击或按 Esc 关闭"},
    {Text::ChestTitle, "每日水晶宝箱：1,000,000"},
    {Text::ChestOpen, "打开宝箱"},
    {Text::ChestNextIn, "下一个宝箱：%s 后"},
    {Text::ChestGranted, "已添加 1,000,000 水晶"},
    {Text::ChestNotYet, "宝箱明天才会装满"},
    {Text::ShareText, "我在玩 Rotorfall——一款直升机射击游戏。你能超过我的分数吗？"},
    {Text::ShareCopied, "分享文字已复制到剪贴板"},
    {Text::ShareFailed, "无法使用剪贴板"},
    {Text::RateThanks, "感谢你为 Rotorfall 评分！"},
    {Text::VolumePercent, "音量 %d%%"},
    {Text::Muted, "已静音"},
    {Text::HintSpace, "空格"},
    {Text::HintMove, "方向键 / WASD / 拖动"},
    {Text::SavingOff, "存档已关闭"},
    {Text::PauseButton, "暂停"},
    {Text::WaitHoursMinutes, "%lld 小时 %02lld 分"},
    {Text::WaitMinutes, "%lld 分钟"},
    {Text::LanguageAuto, "自动（%s）"},
    {Text::SaveStopped, "存档已停止工作：此后的进度不会保存"},
    {Text::SaveWorksAgain, "存档已恢复正常"},
    {Text::SaveUnavailable, "无法在此设备上存档：本局进度不会保存"},
    {Text::SaveInUse, "存档正被另一个运行中的游戏使用"},
    {Text::PlayWithoutSaving, "不存档继续玩"},
    {Text::Loading, "正在加载……"},
    {Text::CannotStart, "Rotorfall 无法启动"},
    {Text::StartFailed, "游戏在启动时停止：%s"},
    {Text::NoWebGL, "此浏览器没有游戏绘图所需的 WebGL。请在浏览器设置中开启硬件加速，或换用其他浏览器。"},
    {Text::NoWebAssembly, "此浏览器无法运行 WebAssembly。请使用较新的浏览器。"},
    {Text::ProgramNotLoaded, "无法加载游戏程序。"},
    {Text::OpenElsewhere, "Rotorfall 已在另一个标签页中打开"},
    {Text::OpenElsewhereWait, "同一时间只有一个标签页使用存档。另一个标签页关闭后，这里会自动开始。"},
    {Text::StorageNone, "此浏览器不为本页保留存储（%s）：可以游玩，但不会存档，关闭页面后进度即消失。"},
    {Text::StorageUnreadable, "无法从浏览器存储中读取存档（%s）。可以游玩，但不会存档，原有存档保持不变。请重新载入页面再试。"},
    {Text::StorageSaveFailed, "无法将进度存入浏览器存储（%s）。游戏继续进行，每次存档时都会重试。"},
    {Text::StorageFull, "浏览器为本页提供的存储已满"},
};

// Indexed by the enum's value: Text::Resume is 1 and finds "Resume". A key put into the middle of
// the enum needs its name at the same place here, or the names after it belong to the wrong keys.
constexpr const char* kNames[] = {
    "Paused", "Resume", "Settings", "LeaveBattle", "QuitGame", "MenuHelp",
    "MasterVolume", "MusicVolume", "EffectsVolume", "Mute", "Fullscreen", "Language", "KeyHints", "HoldToFire",
    "On", "Off", "Back", "PressAKey", "KeysTitle", "GamepadHelp", "SettingsHelp", "LanguageNext",
    "ActionFire", "ActionShield", "ActionSpecial1", "ActionSpecial2", "ActionSpecial3", "ActionPause", "ActionMute",
    "ActionVolumeDown", "ActionVolumeUp", "ActionFullscreen", "ActionUp", "ActionDown", "ActionLeft", "ActionRight",
    "Leaderboard", "BestScore", "TotalScore", "Crystals", "HeliLevel", "CloseHint",
    "ChestTitle", "ChestOpen", "ChestNextIn", "ChestGranted", "ChestNotYet",
    "ShareText", "ShareCopied", "ShareFailed", "RateThanks",
    "VolumePercent", "Muted", "HintSpace", "HintMove", "SavingOff", "PauseButton", "WaitHoursMinutes",
    "WaitMinutes", "LanguageAuto", "SaveStopped", "SaveWorksAgain", "SaveUnavailable",
    "SaveInUse", "PlayWithoutSaving",
    "Loading", "CannotStart", "StartFailed", "NoWebGL", "NoWebAssembly", "ProgramNotLoaded", "OpenElsewhere",
    "OpenElsewhereWait", "StorageNone", "StorageUnreadable", "StorageSaveFailed", "StorageFull",
};
// Compares the counts only: a forgotten name stops the build, two swapped names do not.
static_assert(std::size(kNames) == static_cast<size_t>(Text::Count), "a name for every text");

// N comes from the array passed in, so the two tables may differ in length and the loop still ends
// at the right row.
template <size_t N>
const char* lookUp(const Entry (&table)[N], Text key) {
    // Runs from the first row, so if a key stood in a table twice, the earlier row would win.
    for (const Entry& e : table)
        if (e.key == key) return e.text;
    // Null and not "", so that text() can tell a missing row from a text and turn to English.
    return nullptr;
}

} // namespace

// Only the first two letters count, in either case: "zh", "ZH-tw" and "zh_CN.UTF-8" are Chinese;
// "", "z" and "auto" are English. A setting of "auto" therefore has to be resolved first, as
// Settings::languageOr() does.
Language languageOf(const std::string& code) {
    // The length is tested first because && stops there: an empty string has no code[1] to read.
    return code.size() >= 2 && (code[0] == 'z' || code[0] == 'Z') && (code[1] == 'h' || code[1] == 'H')
               ? Language::Chinese
               : Language::English;
}

// Every value but Chinese goes to the English table. A language added to the enum would read as
// English, with no null to show that its table is missing, until it gets a branch here.
const char* ownText(Text key, Language language) {
    return language == Language::Chinese ? lookUp(kChinese, key) : lookUp(kEnglish, key);
}

const char* text(Text key, Language language) {
    // When the language is English and the row is missing, the search below repeats this one and
    // fails too; the result is then the empty string.
    if (const char* own = ownText(key, language)) return own;
    const char* english = lookUp(kEnglish, key);
    // Never null, so callers can use the result untested. Text::Count, for one, has no row in
    // either table and ends here.
    return english ? english : "";
}

const char* textName(Text key) {
    const auto i = static_cast<size_t>(key);
    // Text::Count equals the size of the table and gives "". A negative value cast to size_t
    // becomes a huge one, so this one comparison guards both ends.
    return i < std::size(kNames) ? kNames[i] : "";
}

} // namespace frontend
