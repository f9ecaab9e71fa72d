// Reads a fuzz input as little pieces in turn: numbers of any type, texts of a bounded length.
// Past the end every piece is zero or empty.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    template <typename T> T Take() {
        T v{};
        const std::size_t n = std::min(sizeof v, size);
        std::memcpy(&v, data, n);
        data += n, size -= n;
        return v;
    }
    std::string Text(std::size_t max) {
        std::size_t n = std::min<std::size_t>(Take<std::uint8_t>() % (max + 1), size);
        std::string s(reinterpret_cast<const char*>(data), n);
        data += n, size -= n;
        return s;
    }
};
