# The data key of the encrypted file container: 27 printable ASCII characters, of which the first 16
# are the XXTEA key. Every encrypted file (the packaged configuration, ".bin" tables, the account
# file) is only readable by builds that share it. Override at configure time:
#   cmake --preset dev -DGLYPHFALL_DATA_KEY='...27 characters...'
# The default is public (it is in this file): a shipped build sets its own, as it sets the store key.
set(_gf_default_data_key "Gf7#kQ2v!Lr9@xW4mZ8p$Tb6^Nc")
set(GLYPHFALL_DATA_KEY "${_gf_default_data_key}" CACHE STRING
    "Data key of the encrypted file container (27 printable ASCII characters)")
if(GLYPHFALL_DATA_KEY STREQUAL _gf_default_data_key AND CMAKE_BUILD_TYPE STREQUAL "Release")
  message(WARNING "GLYPHFALL_DATA_KEY is the repository's public default; a shipped build sets its own")
endif()

string(LENGTH "${GLYPHFALL_DATA_KEY}" _gf_key_len)
if(NOT _gf_key_len EQUAL 27)
  message(FATAL_ERROR "GLYPHFALL_DATA_KEY must be 27 characters long, not ${_gf_key_len}")
endif()
if(NOT GLYPHFALL_DATA_KEY MATCHES "^[ -~]+$")
  message(FATAL_ERROR "GLYPHFALL_DATA_KEY must hold printable ASCII characters only")
endif()

# gf_data_key_header(TARGET): generates DataKeyValue.h with the key as a C string literal and adds its
# folder to TARGET's private include path.
function(gf_data_key_header target)
  string(REPLACE "\\" "\\\\" escaped "${GLYPHFALL_DATA_KEY}")
  string(REPLACE "\"" "\\\"" escaped "${escaped}")
  # "??x" would be a trigraph in older dialects; keep '?' pairs apart.
  string(REPLACE "?" "\\?" escaped "${escaped}")
  set(GF_DATA_KEY_LITERAL "\"${escaped}\"")
  set(dir ${CMAKE_BINARY_DIR}/generated/datakey)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/DataKeyValue.h.in ${dir}/DataKeyValue.h @ONLY)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
