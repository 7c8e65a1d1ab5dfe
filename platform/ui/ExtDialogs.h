#pragma once
// The save dialog as a component of a form: its settings come from the form,
// Execute runs it through the platform's save-dialog seam (Dialogs.h).
#include "Component.h"

#include <cstdint>
#include <string>

enum TOpenOption : std::uint8_t {
    ofOverwritePrompt, // ask before an existing file is chosen for replacing
    ofCreatePrompt,    // ask before a file that does not exist yet is chosen
    ofHideReadOnly,    // no read-only check box (the dialog never shows one)
    ofEnableSizing,    // a resizable dialog (it always is)
};

class TOpenOptions {
public:
    constexpr TOpenOptions() = default;
    constexpr TOpenOptions(TOpenOption o) : bits_(std::uint8_t(1u << o)) {}
    constexpr TOpenOptions operator|(TOpenOptions o) const { return FromBits(bits_ | o.bits_); }
    constexpr bool Contains(TOpenOption o) const { return (bits_ >> o) & 1u; }
    constexpr TOpenOptions Without(TOpenOption o) const { return FromBits(bits_ & ~(1u << o)); }
    constexpr unsigned Bits() const { return bits_; }
    static constexpr TOpenOptions FromBits(unsigned bits) { TOpenOptions s; s.bits_ = std::uint8_t(bits & 15u); return s; }
    friend constexpr bool operator==(TOpenOptions, TOpenOptions) = default;

private:
    std::uint8_t bits_ = 0;
};
constexpr TOpenOptions operator|(TOpenOption a, TOpenOption b) { return TOpenOptions(a) | TOpenOptions(b); }

// A non-visual component: placed on a form, shown only by Execute.
class TSaveDialog : public TComponent {
public:
    explicit TSaveDialog(TComponent* owner);

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    // "Name|*.ext" pairs, several joined by "|".
    const std::string& Filter() const { return filter_; }
    void SetFilter(std::string filter) { filter_ = std::move(filter); }
    // Without the dot; added to a chosen name that has no extension.
    const std::string& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(std::string ext) { defaultExt_ = std::move(ext); }
    // The full path chosen last; the next Execute proposes it, with its folder.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string name) { fileName_ = std::move(name); }
    // The folder the dialog opens in while no file name is proposed.
    const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(std::string dir) { initialDir_ = std::move(dir); }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions options) { options_ = options; }

    // Runs the modal dialog. True when the user chose a file: FileName then
    // holds its full path, with the default extension added when the chosen
    // name has none. False when the dialog was cancelled; FileName is kept.
    //
    // With ofCreatePrompt, a name of a file that does not exist yet is
    // accepted only after the question "Plik <path> nie istnieje.\nCzy
    // utworzyć go?" (caption: Title; Yes and No; the question icon) has been
    // answered Yes. On the real dialog, No leaves the dialog open for another
    // choice; where a responder answered the dialog, No counts as a cancel.
    bool Execute();

private:
    std::string title_;
    std::string filter_;
    std::string defaultExt_;
    std::string fileName_;
    std::string initialDir_;
    TOpenOptions options_ = ofHideReadOnly | ofEnableSizing;
};

// Registers TSaveDialog with the form reader (part of RegisterPlatformClasses).
void RegisterDialogClasses();
