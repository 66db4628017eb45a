/*
 * Decodes UTF-8 strictly, one code point at a time. readLead gives a form's length, its first
 * payload bits and the smallest code point that length may carry; decodeUtf8At adds the
 * continuation bytes and checks the result. decodeUtf8 steps through the text by the lengths taken
 * and gives up all it has gathered at the first failure.
 */
#include "tests/support/utf8.hpp"

#include <cstdint>

namespace copyspeed::test_support {
namespace {

constexpr char32_t LAST_CODE_POINT = 0x10FFFF;
constexpr char32_t FIRST_SURROGATE = 0xD800;
constexpr char32_t LAST_SURROGATE = 0xDFFF;

struct LeadByte {
    std::size_t length = 0;  // 0: the byte starts no form
    char32_t payload = 0;
    char32_t shortest_from = 0;  // smaller code points have a shorter form
};

LeadByte readLead(std::uint8_t lead) {
    if (lead < 0x80) {
        return {1, lead, 0};
    }
    if ((lead & 0xE0U) == 0xC0) {
        return {2, lead & 0x1FU, 0x80};
    }
    if ((lead & 0xF0U) == 0xE0) {
        return {3, lead & 0x0FU, 0x800};
    }
    if ((lead & 0xF8U) == 0xF0) {
        return {4, lead & 0x07U, 0x10000};
    }
    return {};
}

}  // namespace

std::optional<DecodedCodePoint> decodeUtf8At(std::string_view bytes, std::size_t at) {
    if (at >= bytes.size()) {
        return std::nullopt;
    }
    const LeadByte lead = readLead(static_cast<std::uint8_t>(bytes[at]));
    // The offset is below the size here, so the subtraction cannot wrap, and bytes[at + k] stays
    // in bounds.
    if (lead.length == 0 || bytes.size() - at < lead.length) {
        return std::nullopt;
    }
    char32_t code_point = lead.payload;
    for (std::size_t k = 1; k < lead.length; ++k) {
        const auto next = static_cast<std::uint8_t>(bytes[at + k]);
        if ((next & 0xC0U) != 0x80) {
            return std::nullopt;
        }
        // For E2 82 AC the payload 2 becomes 0x82, then 0x20AC.
        code_point = (code_point << 6U) | (next & 0x3FU);
    }
    // C1 BF gives 0x7F, below the 0x80 where two-byte forms start, so it is refused.
    if (code_point < lead.shortest_from || code_point > LAST_CODE_POINT ||
        (code_point >= FIRST_SURROGATE && code_point <= LAST_SURROGATE)) {
        return std::nullopt;
    }
    return DecodedCodePoint{code_point, lead.length};
}

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string code_points;
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<DecodedCodePoint> decoded = decodeUtf8At(text, at);
        if (!decoded) {
            return std::nullopt;
        }
        code_points += decoded->code_point;
        at += decoded->length;
    }
    return code_points;
}

}  // namespace copyspeed::test_support
