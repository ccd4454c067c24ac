// Every text the shells show around the game (the pause menu, the settings,
// the host's panels and notices, key hints, the page's loading line and its
// errors), in English and Chinese. Each
// language has one table; a text missing from one of them reads as the
// English one and is caught by the tests.
#pragma once
#include <string>

namespace frontend {

enum class Text {
    Paused, Resume, Settings, LeaveBattle, QuitGame, MenuHelp,
    MasterVolume, MusicVolume, EffectsVolume, Mute, Fullscreen, Language, KeyHints, HoldToFire,
    On, Off, Back, PressAKey, KeysTitle, GamepadHelp, SettingsHelp, LanguageNext,
    ActionFire, ActionShield, ActionSpecial1, ActionSpecial2, ActionSpecial3, ActionPause, ActionMute,
    ActionVolumeDown, ActionVolumeUp, ActionFullscreen, ActionUp, ActionDown, ActionLeft, ActionRight,
    Leaderboard, BestScore, TotalScore, Crystals, HeliLevel, CloseHint,
    ChestTitle, ChestOpen, ChestNextIn, ChestGranted, ChestNotYet,
    ShareText, ShareCopied, ShareFailed, RateThanks,
    VolumePercent, Muted, HintSpace, HintMove, SavingOff, PauseButton, WaitHoursMinutes, WaitMinutes,
    LanguageAuto, SaveStopped, SaveWorksAgain, SaveUnavailable,
    SaveInUse, PlayWithoutSaving,
    // The page's own, shown before the program has loaded (or instead of it).
    Loading, CannotStart, StartFailed, NoWebGL, NoWebAssembly, ProgramNotLoaded, OpenElsewhere, OpenElsewhereWait,
    StorageNone, StorageUnreadable, StorageSaveFailed, StorageFull,
    Count // not a text: how many there are
};

enum class Language { English, Chinese };

// The face that draws the Chinese table where the shell has no CJK font of
// its own (the phone): in the asset tree, made by the asset generator from
// this table, so it holds every letter of it.
constexpr const char* kChineseTextFont = "fonts/shell-zh.ttf";

// "zh..." is Chinese, anything else English.
Language languageOf(const std::string& code);
// The text of `key` in `language` (English where that table lacks it).
const char* text(Text key, Language language);
// The entry of `key` in `language`'s own table, or null: for the tests.
const char* ownText(Text key, Language language);
// A stable name of each key ("Paused", "LeaveBattle"): for the page's table.
const char* textName(Text key);

} // namespace frontend
