// Fields by type letter: programs read and write one field of an open file's record buffer at a time, by
// record set and field number, and the field's type letter decides how the program value and the stored
// bytes convert:
//   D  double        the same 8 bytes in the machine's order
//   F  double        signed 32-bit big-endian count of ten-thousandths (4 bytes)
//   I  16-bit int    big-endian (2)
//   J  day number    big-endian 32-bit (4)
//   L  32-bit int    big-endian (4)
//   T  text          field-length characters padded with blanks, no terminator
//   other            the bytes as they are
// Putting a secondary-key segment marks whether it changed since the record was read ('N' / 'Y'), comparing the
// stored form with its hold copy; that tells a rewrite which key files to update (recordop.h).
//
// Failures: a slot whose field table has no record block (a key file) answers FS_FILE_ERROR, showing nothing;
// an unknown field shows message 35 and answers FS_NO_FIELD; an empty record set FS_NO_RECORD_SET;
// a value outside its field's range (F, I, L) or a text that is not a number answers FS_BAD_NUMBER. A failed
// put leaves the record buffer untouched.
//
// Threads: works on a slot's record buffer; callers serialise their own use of a file's buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "brimla/data/filestatus.h"
#include "brimla/data/filetable.h"

// The first entry of the slot's field table of the record set (0: any) and field number (0: the first field
// of the set); none when the end mark is reached or the slot has no field table.
FieldDescriptor* findField(std::int16_t recordSet, std::int16_t fieldNumber, std::int16_t slot);

// Converts the field into destination: D and F an 8-byte double, I a 16-bit and J and L a 32-bit integer, T the
// field length of characters and a NUL (length + 1 bytes), other letters the field length of bytes.
FileStatus getField(std::int16_t recordSet, std::int16_t fieldNumber, void* destination, std::int16_t slot);

// Stores value (of the kinds getField gives; T up to its first NUL) into the field.
FileStatus putField(std::int16_t recordSet, std::int16_t fieldNumber, const void* value, std::int16_t slot);

// Empties every field of the record set (T blanks, others zero bytes) and the hold copies of its key
// segments, resets 'Y' to 'N' and the slot's current record to -1.
FileStatus clearRecord(std::int16_t recordSet, std::int16_t slot);

// getField of record set 2 from slot, then putField into record set 2 of destinationSlot.
FileStatus copyField(std::int16_t fieldNumber, std::int16_t slot, std::int16_t destinationField,
                     std::int16_t destinationSlot);
// Get, add, put.
FileStatus addToDoubleField(std::int16_t recordSet, std::int16_t fieldNumber, double amount, std::int16_t slot);
FileStatus addToShortField(std::int16_t recordSet, std::int16_t fieldNumber, std::int16_t amount,
                           std::int16_t slot);

// A number text into D or F (8-byte double, rounded to 6 places), I (16-bit, cut toward zero) or L (32-bit);
// blanks around and a leading or trailing '-' are allowed, an empty text is 0. FS_OK or FS_BAD_NUMBER.
FileStatus textToBinary(const char* text, void* destination, char type);
FileStatus textToShort(const char* text, std::int16_t* destination);
FileStatus textToLong(const char* text, std::int32_t* destination);
FileStatus textToDouble(const char* text, double* destination);

// Byte order and memory helpers of the record layer.
std::uint16_t swap16(std::uint16_t value);
std::uint32_t swap32(std::uint32_t value);
// -1 when the text is empty or only blanks (texthelpers.h), else 0.
int isBlank(const char* text);
void setmem(void* buffer, std::size_t length, unsigned char fill);
// Copies length bytes from source to destination; the areas may overlap.
void movmem(const void* source, void* destination, std::size_t length);
// -1 when some byte of the data differs from byte, 0 when all are equal to it.
int bytesDiffer(const void* data, std::size_t length, unsigned char byte);
// memcmp of the two.
int compareBytes(const void* first, const void* second, std::size_t length);
