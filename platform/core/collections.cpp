/*
 * Supplies the non-template part of the collections: the text hash behind the HashKey
 * specialisations, and the class records that list the typed collections by name at load.
 */
#include "platform/core/collections.h"

namespace platform {

UINT hashText(const char* text) {
  UINT hash = 0;
  // Null hashes to 0 like the empty text, so both fall in the same bucket.
  if (text == nullptr) return hash;
  // "ab" gives 97 * 33 + 98 = 3299; long texts wrap around harmlessly because UINT is unsigned.
  // The cast keeps bytes from 0x80 up positive where char is signed.
  for (; *text != '\0'; ++text) hash = hash * 33 + static_cast<unsigned char>(*text);
  return hash;
}

}  // namespace platform

// CObject is the base given because the CArray, CList and CMap templates have no class record of
// their own.
IMPLEMENT_DYNAMIC(CByteArray, CObject)
IMPLEMENT_DYNAMIC(CWordArray, CObject)
IMPLEMENT_DYNAMIC(CDWordArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CObArray, CObject)
IMPLEMENT_DYNAMIC(CStringArray, CObject)

IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_DYNAMIC(CObList, CObject)
IMPLEMENT_DYNAMIC(CStringList, CObject)

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToString, CObject)
IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
