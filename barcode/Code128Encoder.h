#pragma once
// Code 128 (ISO/IEC 15417): the symbol values of one symbol, worked out from a
// single-byte text, and the published element widths of those values.

#include <array>
#include <cstdint>
#include <string_view>

// The six element widths, in modules, of a symbol value 0 to 105 (bar, space,
// bar, space, bar, space), or nullptr for a value that has no row in the table.
const std::array<std::uint8_t, 6>* Code128Widths(int value);
// The stop pattern: bar, space, bar, space, bar, space, bar (13 modules).
const std::array<std::uint8_t, 7>& Code128StopWidths();

// Fills the symbol buffer of one drawing: start character, FNC1 for EAN-128,
// the data in code sets A, B and C with the set changes and SHIFTs between
// them, and the check character. The buffer has a fixed capacity and is
// indexed from 1; a text that needs more symbols is still counted to the end,
// but nothing is stored past the last entry (see Overflowed()).
class Code128Encoder {
public:
    static constexpr int Capacity = 400;

    enum : std::uint8_t {
        Shift = 98,
        CodeC = 99,
        CodeB = 100,
        CodeA = 101,
        Fnc1 = 102,
        StartA = 103,
        StartB = 104,
        StartC = 105,
    };

    // The text must outlive the encoder; it is read, never copied.
    Code128Encoder(std::string_view text, bool ean128);

    // EncodeCode128 followed by AddCode128Checksum.
    void Encode();

    void EncodeCode128();
    void AddCode128Checksum();

    // The number of symbols the text needed so far, also those that did not fit.
    int SymbolCount() const { return counter_ - 1; }
    // The index of the next free entry.
    int Counter() const { return counter_; }
    bool Overflowed() const { return counter_ - 1 > Capacity; }
    // The value at index 1 to min(SymbolCount(), Capacity).
    std::uint8_t Symbol(int index) const { return buffer_[std::size_t(index)]; }

    // The steps of the encoding; positions are 1-based, as the text's characters.
    void AddSymbol(int value);
    void AddCharSymbol(unsigned char ch);
    bool IsDigitRun(int position) const;
    void FindDigitRun();
    bool PreferSetB(int position) const;
    int FindSetAEnd(int position) const;
    int FindSetBEnd(int position) const;
    void EncodeSetC();
    void EncodeSetA();
    void EncodeSetB();

    int Position() const { return position_; }
    int NextRun() const { return nextRun_; }

private:
    enum class CodeSet { A, B, C };

    unsigned char At(int position) const { return static_cast<unsigned char>(text_[std::size_t(position - 1)]); }
    bool IsDigitAt(int position) const { return At(position) >= '0' && At(position) <= '9'; }
    // The run of a set A or B: what EncodeSetA and EncodeSetB share.
    void EncodeRun(CodeSet set);

    std::string_view text_;
    bool ean128_;
    int length_;
    int position_ = 1;
    int nextRun_ = 1;
    CodeSet set_ = CodeSet::C;
    int counter_ = 1;
    // Entry 0 is never used: the buffer is indexed from 1 like its counter.
    std::array<std::uint8_t, Capacity + 1> buffer_{};
};
