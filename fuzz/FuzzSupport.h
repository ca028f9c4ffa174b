// What the fuzz targets share: a broken property aborts with its text (so
// libFuzzer keeps the input, and the corpus run fails), and a reader that
// takes the input apart piece by piece.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define FUZZ_CHECK(cond)                                                                 \
    do {                                                                                 \
        if (!(cond)) {                                                                   \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    std::size_t left() const { return m_size - m_pos; }

    // 0 once the input is used up.
    std::uint8_t byte() { return empty() ? 0 : m_data[m_pos++]; }

    // Up to n bytes (fewer at the end).
    std::string bytes(std::size_t n)
    {
        n = std::min(n, left());
        std::string s(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return s;
    }
    // A piece whose length is the next byte.
    std::string piece() { return bytes(byte()); }
    std::string rest() { return bytes(left()); }

    // Fills a plain struct from the next bytes (zeros past the end).
    template <class T>
    void fill(T& out)
    {
        std::memset(&out, 0, sizeof out);
        const std::string b = bytes(sizeof out);
        std::memcpy(&out, b.data(), b.size());
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};
