#pragma once
// Zip reading.
//   ZipFile   open an archive, look entries up, read an entry whole

#include "engine/io/ZipFile.h"
