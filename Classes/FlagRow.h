// A row of yes/no flags, one per item of a list, kept 64 to a word, so a
// walk over thousands of items reads a few lines and the next item flagged
// is found a word at a time.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class FlagRow {
public:
    size_t size() const { return mSize; }
    void clear() {
        mWords.clear();
        mSize = 0;
    }
    void push(bool on) {
        if (mSize % 64 == 0) mWords.push_back(0);
        ++mSize;
        set(mSize - 1, on);
    }
    bool test(size_t i) const { return (mWords[i / 64] >> (i % 64) & 1) != 0; }
    void set(size_t i, bool on) {
        const uint64_t bit = uint64_t{1} << (i % 64);
        if (on) {
            mWords[i / 64] |= bit;
        } else {
            mWords[i / 64] &= ~bit;
        }
    }
    // Flags of items 64 w .. 64 w + 63, the first in the lowest bit, for a
    // walk that decides 64 items at a time (flags past the end stay off).
    uint64_t word(size_t w) const { return mWords[w]; }
    void setWord(size_t w, uint64_t flags) {
        const size_t inWord = mSize - w * 64;
        mWords[w] = inWord >= 64 ? flags : flags & ((uint64_t{1} << inWord) - 1);
    }
    // The first flagged item at or after `from`, or size() when none is.
    size_t next(size_t from) const {
        if (from >= mSize) return mSize;
        size_t w = from / 64;
        uint64_t word = mWords[w] & (~uint64_t{0} << (from % 64));
        while (word == 0) {
            if (++w == mWords.size()) return mSize;
            word = mWords[w];
        }
        const size_t at = w * 64 + static_cast<size_t>(std::countr_zero(word));
        return at < mSize ? at : mSize;
    }

private:
    std::vector<uint64_t> mWords;
    size_t mSize = 0;
};
