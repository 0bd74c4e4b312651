/*
 * Each constant is the byte that opens a record on disk and tells which layout follows it, so the
 * values are fixed by the format and must not be renumbered.
 */
#pragma once
// Record type codes of the binary remoting format (shared by the reader and writer).
#include <cstdint>

namespace sky::nrbf_record {

inline constexpr uint8_t kHeader = 0;
inline constexpr uint8_t kClassWithId = 1;
inline constexpr uint8_t kSystemClassWithMembers = 2;
inline constexpr uint8_t kClassWithMembers = 3;
inline constexpr uint8_t kSystemClassWithMembersAndTypes = 4;
inline constexpr uint8_t kClassWithMembersAndTypes = 5;
inline constexpr uint8_t kObjectString = 6;
inline constexpr uint8_t kBinaryArray = 7;
inline constexpr uint8_t kMemberPrimitiveTyped = 8;
inline constexpr uint8_t kMemberReference = 9;
inline constexpr uint8_t kObjectNull = 10;
inline constexpr uint8_t kMessageEnd = 11;
inline constexpr uint8_t kBinaryLibrary = 12;
// Both stand for a run of nulls: GraphWriter follows this one with a one-byte count and
// kObjectNullMultiple with a four-byte one.
inline constexpr uint8_t kObjectNullMultiple256 = 13;
inline constexpr uint8_t kObjectNullMultiple = 14;
inline constexpr uint8_t kArraySinglePrimitive = 15;
inline constexpr uint8_t kArraySingleObject = 16;
inline constexpr uint8_t kArraySingleString = 17;

}  // namespace sky::nrbf_record
