#pragma once
// Data files: whole-file text reading and writing, plain or through the encrypted container, and
// writing below the game save folder.
//
//   btea               the container with the build's data key
//   readBteaFile       read a file found through the search paths (save folder first)
//   saveBteaFile       write a text file into the save folder, optionally encrypted
//   quorvane_SaveFile  write bytes into the save folder (folders created, atomic replace)
//   createDirForFile   create the folders on the way to a file below the save folder
//
// Failures are empty texts or false, never exceptions; the reason is logged with "STORAGE:".

#include <cstddef>
#include <cstdint>
#include <string>

// xxtea_encrypt (encrypt true) or xxtea_decrypt (false) with the data key and its full length.
// The result is released by the caller with free(); see storage/Xxtea.h.
unsigned char* btea(const unsigned char* data, uint32_t length, uint32_t* outLength, bool encrypt);

// The whole file as text, up to its first zero byte; decrypted first when `decrypt` is true. A
// missing or empty file, or a rejected container, gives an empty text.
std::string readBteaFile(const std::string& name, bool decrypt);

// Writes `content` to save folder + "/" + name, encrypted when `encrypt` is true. Returns whether the
// file was written; on failure the previous file is left as it was.
bool saveBteaFile(const std::string& name, const std::string& content, bool encrypt);

// Writes `length` bytes to save folder + "/" + name, creating its folders (mode 0751) and replacing
// the file atomically. False when there is no save folder yet, the name leaves the save folder
// (a ".." component), the path exceeds 1023 characters, or the write fails.
bool quorvane_SaveFile(const std::string& name, const void* data, size_t length);

// Makes sure every folder on the way to `name` exists below the save folder. A name without "/" needs
// nothing and returns true.
bool createDirForFile(const std::string& name);
