/*
 * Carries out a setting's change, whether made by program or by the user. A name table ties each
 * check or number field of the settings to the handling its control needs. SetSettingsField stores
 * a value, tells the host and dispatches that handling through SettingsFieldChanged.
 * Word-character rules may be put back when the user refuses to reread, exclusions move the focus,
 * and the common-words and suppress boxes hand off to their own code. The defaults, "Clear
 * checkboxes" and "Reinitialize" are sequences of SetSettingsField calls, so each runs the same
 * handling a click would.
 */
#include "settings/settings_defaults.h"

#include "engine/context.h"
#include "engine/word_extraction.h"
#include "settings/common_words.h"
#include "settings/words_to_ignore.h"

#include <cstring>

namespace {

// How a field's change is handled: both WordRule kinds ask before counted words are dropped, and
// WordRuleChecked then checks the extra characters allowed; None does nothing beyond storing the
// value.
enum class Handling { None, WordRule, WordRuleChecked, Exclusion, CommonWords, SuppressWords };

struct Field {
    const char* name;
    int Settings::*member;
    Handling handling;
};

// Only names listed here can be set through SetSettingsField or dispatched by
// SettingsFieldChanged; any other name, including the text fields, is ignored silently.
const Field kFields[] = {
    {"CaseSignificant", &Settings::CaseSignificant, Handling::WordRule},
    {"AllowWordsWithHyphens", &Settings::AllowWordsWithHyphens, Handling::WordRuleChecked},
    {"AllowWordsWithApostrophes", &Settings::AllowWordsWithApostrophes, Handling::WordRuleChecked},
    {"AllowWordsWithNumerals", &Settings::AllowWordsWithNumerals, Handling::WordRuleChecked},
    {"DropFinalS", &Settings::DropFinalS, Handling::WordRule},
    {"Only7bitASCII", &Settings::Only7bitASCII, Handling::None},
    {"IgnoreNoVowel", &Settings::IgnoreNoVowel, Handling::None},
    {"IgnoreShortWords", &Settings::IgnoreShortWords, Handling::Exclusion},
    {"ShortWordSize", &Settings::ShortWordSize, Handling::Exclusion},
    {"IgnoreInfrequentWords", &Settings::IgnoreInfrequentWords, Handling::Exclusion},
    {"ThresholdFrequency", &Settings::ThresholdFrequency, Handling::Exclusion},
    {"IgnoreCommonWords", &Settings::IgnoreCommonWords, Handling::CommonWords},
    {"AllowCommentMarkers", &Settings::AllowCommentMarkers, Handling::None},
    {"OutputWithCommas", &Settings::OutputWithCommas, Handling::None},
    {"WarnOnOverwrite", &Settings::WarnOnOverwrite, Handling::None},
    {"SaveStateOnQuit", &Settings::SaveStateOnQuit, Handling::None},
    {"ShowPerCent", &Settings::ShowPerCent, Handling::None},
    {"SuppressWords", &Settings::SuppressWords, Handling::SuppressWords},
    {"WordOrder", &Settings::WordOrder, Handling::None},
    {"DisplayFormat", &Settings::DisplayFormat, Handling::None},
    {"DisableOutputToFile", &Settings::DisableOutputToFile, Handling::None},
    {"UTF8", &Settings::UTF8, Handling::None},
};

// Linear search by exact, case-sensitive name; nullptr for an unknown one.
const Field* findField(const char* name)
{
    for (const Field& field : kFields)
        if (std::strcmp(field.name, name) == 0)
            return &field;
    return nullptr;
}

const QString kHideSettings = QStringLiteral("cmdClose");

// Reached only for the WordRule kinds, after the new value is already stored in ctx.settings.
void wordRuleChanged(const Context& ctx, const Field& field)
{
    CountingState& state = ctx.state;
    // Nothing is asked during start-up, or while the box is being put back below, since the
    // window's report of that revert may lead here again.
    if (!state.blnStartUpCompleted || state.blnSettingByCode)
        return;
    // On No the stored value is flipped back, e.g. a box just ticked to 1 returns to 0, and the
    // window is told; blnSettingByCode is held only around that report.
    if (state.blnWordsGot && !ConfirmReread(ctx)) {
        state.blnSettingByCode = true;
        int& value = ctx.settings.*field.member;
        value = value == 1 ? 0 : 1;
        ctx.host.settingChanged(field.name);
        state.blnSettingByCode = false;
    }
    // This check runs whether the change stayed or was put back.
    if (field.handling == Handling::WordRuleChecked)
        CheckAllowedExtraChars(ctx);
}

} // namespace

// Unknown names do nothing. The value is not range-checked here.
void SetSettingsField(const Context& ctx, const char* field, int value)
{
    const Field* f = findField(field);
    if (!f)
        return;
    int& current = ctx.settings.*f->member;
    // An unchanged value returns before the window is told, so no handling and no question runs;
    // e.g. setting ShortWordSize to 3 while it is 3 does nothing.
    if (current == value)
        return;
    current = value;
    ctx.host.settingChanged(f->name);
    SettingsFieldChanged(ctx, f->name);
}

void SettingsFieldChanged(const Context& ctx, const char* field)
{
    const Field* f = findField(field);
    if (!f)
        return;
    switch (f->handling) {
    case Handling::WordRule:
    case Handling::WordRuleChecked:
        wordRuleChanged(ctx, *f);
        break;
    case Handling::Exclusion:
        // Focus goes to the close button, and only once start-up is done.
        if (ctx.state.blnStartUpCompleted)
            ctx.host.setFocusTo(kHideSettings);
        break;
    case Handling::CommonWords:
        chkIgnoreCommonWords_Click(ctx);
        break;
    case Handling::SuppressWords:
        // Handed over only when the host's box differs, so that a report from that box does not
        // bounce back.
        if (ctx.host.suppressWords() != (ctx.settings.SuppressWords != 0))
            ctx.host.setSuppressWords(ctx.settings.SuppressWords != 0);
        break;
    case Handling::None:
        break;
    }
}

bool ConfirmReread(const Context& ctx)
{
    const Answer answer = ctx.prompter.ask(
        Message{QStringLiteral("Changing this entails reading the file anew.  Is this OK?"),
                Buttons::YesNo, Icon::None, QString(), std::nullopt});
    // Any answer other than Yes leaves blnWordsGot as it was.
    if (answer != Answer::Yes)
        return false;
    ctx.state.blnWordsGot = false;
    return true;
}

void SetDefaultValues(const Context& ctx)
{
    // Cleared first so that the word-rule changes below find no counted words and go through
    // without the reread question.
    ctx.state.blnWordsGot = false;
    static const std::pair<const char*, int> kDefaults[] = {{"CaseSignificant", 0},
                                                            {"IgnoreInfrequentWords", 0},
                                                            {"IgnoreShortWords", 0},
                                                            {"AllowWordsWithHyphens", 1},
                                                            {"AllowWordsWithApostrophes", 0},
                                                            {"AllowWordsWithNumerals", 0},
                                                            {"DropFinalS", 0},
                                                            {"OutputWithCommas", 0},
                                                            {"AllowCommentMarkers", 1},
                                                            {"WarnOnOverwrite", 0},
                                                            {"SaveStateOnQuit", 0},
                                                            {"Only7bitASCII", 0},
                                                            {"IgnoreNoVowel", 1}};
    for (const auto& [field, value] : kDefaults)
        SetSettingsField(ctx, field, value);
    SetCommentMarkers(ctx.state, QStringLiteral("C"));
    // The two numbers come after the checks; 2 and 3 match their defaults in the field table.
    SetSettingsField(ctx, "ThresholdFrequency", 2);
    SetSettingsField(ctx, "ShortWordSize", 3);
}

void ClearCheckboxes(const Context& ctx)
{
    // Set only for the length of the loop; blnWordsGot is not cleared, so with counted words held
    // each ticked word-rule box still asks, and a No leaves that box ticked.
    ctx.state.blnClearingCheckboxes = true;
    static const char* const kBoxes[] = {"AllowWordsWithHyphens",
                                         "AllowWordsWithApostrophes",
                                         "AllowWordsWithNumerals",
                                         "CaseSignificant",
                                         "DropFinalS",
                                         "IgnoreInfrequentWords",
                                         "IgnoreShortWords",
                                         "OutputWithCommas",
                                         "WarnOnOverwrite",
                                         "SaveStateOnQuit",
                                         "Only7bitASCII",
                                         "IgnoreNoVowel"};
    for (const char* box : kBoxes)
        SetSettingsField(ctx, box, 0);
    ctx.state.blnClearingCheckboxes = false;
    ctx.host.setCaption(QStringLiteral("lblParameters"), QString());
}

void cmdInitialize_Click(const Context& ctx)
{
    // The host resets first, then the main-window fields and the defaults; IgnoreCommonWords is
    // unticked last, so its box's handling runs after all other values are in place. SuppressWords
    // ends ticked.
    ctx.host.initialize();
    SetSettingsField(ctx, "WordOrder", 0);
    SetSettingsField(ctx, "DisplayFormat", 0);
    SetSettingsField(ctx, "ShowPerCent", 0);
    SetSettingsField(ctx, "SuppressWords", 1);
    SetDefaultValues(ctx);
    SetSettingsField(ctx, "IgnoreCommonWords", 0);
    ctx.host.setCaption(QStringLiteral("lblParameters"), QStringLiteral("Program reinitialized."));
    ctx.host.setVisible(QStringLiteral("txbParametersFile"), false);
    ctx.host.showSettingsWindow();
}

void CommentMarker_LostFocus(const Context& ctx, bool startMarker, int index)
{
    // Only indexes 0 and 1 name a marker pair; any other index does nothing.
    if (index < 0 || index > 1)
        return;
    QString& text = startMarker ? ctx.settings.StartComment[index] : ctx.settings.EndComment[index];
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    text = text.sliced(from, to - from);
    ctx.host.settingChanged(startMarker ? "StartComment" : "EndComment");
    // The counted words are marked stale even when the text did not change.
    ctx.state.blnWordsGot = false;
}
