#pragma once
// Reads a fuzzer's bytes as a few small choices followed by the rest as data.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The next byte (0 once the input is used up).
    uint8_t Byte()
    {
        if (pos_ >= size_)
            return 0;
        return data_[pos_++];
    }
    // The next two bytes as 0..65535.
    int Word() { return (Byte() << 8) | Byte(); }
    // Everything not yet taken.
    QByteArray Rest()
    {
        QByteArray r(reinterpret_cast<const char*>(data_ + pos_), qsizetype(size_ - pos_));
        pos_ = size_;
        return r;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Ends the run so the fuzzer keeps the input that broke an invariant.
#define FUZZ_CHECK(cond)                                                         \
    do {                                                                         \
        if (!(cond)) {                                                           \
            fprintf(stderr, "%s:%d: invariante violada: %s\n", __FILE__, __LINE__, #cond); \
            abort();                                                             \
        }                                                                        \
    } while (0)
