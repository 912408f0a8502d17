// Inserting and deleting keys in a key file (the B-tree of keyfile.h).
//
// An insert puts the key into its leaf; a full node first passes one key through its parent into a sibling
// with room (the left one first) and splits only when neither has room, the middle key moving up, and a
// split root gives the tree a new root. A delete of a key in an inner node puts its successor in its place
// and removes that from its leaf; a node left below the minimum fill (half the keys per node, rounded down)
// borrows a key through the parent from a sibling above the minimum or merges with one at it, and a root
// left without keys gives way to the merged node. Released nodes are filled with 0xFF; new nodes are the
// first free ones from the header's next-free hint.
//
// Each update holds record 0 of the key file from start to end (waiting through the lock-wait hook while
// another open file holds it), so searches and other workstations' updates never see a node set half
// written. An update that fails once it has begun (a node that cannot be read or written, a node number or
// tree depth out of range, no free node) sets the header's damage flag to 'Y': searches then answer -32,
// inserts 32, and file sets refuse the file until it is rebuilt.
//
// An update in progress is marked on disk: before its first node write it writes the header with the damage
// flag 'Y', and at its end the header with the flag it ends with ('N' after success or FS_KEY_NOT_FOUND). So
// a process that ends in the middle of an update (killed, crashed) leaves a file flagged damaged, never a
// torn tree that reads as sound; an update that writes no node (a key there already, a key not found)
// writes no header. This holds for a process that ends, not for a machine that loses power: nothing is
// synced, and the system may write the file's pages to disk in any order.
//
// Threads: any thread; callers serialise their own use of one slot.
#pragma once

#include <cstdint>

#include "brimla/data/filestatus.h"

// Inserts the key (the key file's key length of bytes) into the key file. A key that is there already
// changes nothing. Answers FS_OK; FS_INDEX_DAMAGED for a file flagged damaged (left as it is) or an
// inconsistent header; FS_FILE_FULL when no free node is left (nodes are sought up to the capacity, but never
// past the file's last whole record); a read or write status. A header or record-0
// lock that cannot be had is shown (routine 2, empty text) and showError's answer is answered; no memory
// for the work buffers shows message 26 (routine 2) and answers FS_NO_MEMORY.
FileStatus insertKey(const unsigned char* key, std::int16_t keySlot);

// Deletes the key (the key file's key length of bytes) from the key file. key receives the keys the delete
// moves: the successor that replaces a key of an inner node, then each separator that a merge removes from a
// parent. Answers FS_OK; FS_KEY_NOT_FOUND when the key is not there (the file is not marked damaged);
// FS_INDEX_DAMAGED for a damaged file or inconsistent header; a lock, read or write status. No memory for
// the work buffers shows message 26 (routine 36) and answers FS_NO_MEMORY.
FileStatus deleteKey(unsigned char* key, std::int16_t keySlot);
