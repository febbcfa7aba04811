# The store's verifying key: the public key (base64 of a DER SubjectPublicKeyInfo) that purchase
# reports must be signed for. A phone build sets the store's own key at configure time:
#   cmake --preset android -DGLYPHFALL_STORE_PUBLIC_KEY='MIIBIjANBgkqh...'
# Left empty, the build makes its own RSA pair for the desktop store in the build tree
# (build/<preset>/storekey/: store_private_key.der, PKCS#8, owner-only; store_public_key.der) and
# compiles the public half in. The save folder never holds a key the game trusts.
set(GLYPHFALL_STORE_PUBLIC_KEY "" CACHE STRING
    "Base64 DER public key that store purchases are verified with (empty: the desktop build's own pair)")
set(GLYPHFALL_STORE_KEY_DIR ${CMAKE_BINARY_DIR}/storekey CACHE INTERNAL "The desktop store's key pair")

if(GLYPHFALL_STORE_PUBLIC_KEY STREQUAL "")
  set(_gf_priv ${GLYPHFALL_STORE_KEY_DIR}/store_private_key.der)
  set(_gf_pub ${GLYPHFALL_STORE_KEY_DIR}/store_public_key.der)
  find_program(GF_OPENSSL openssl REQUIRED)
  if(NOT EXISTS ${_gf_priv} OR NOT EXISTS ${_gf_pub})
    file(MAKE_DIRECTORY ${GLYPHFALL_STORE_KEY_DIR})
    # The private key as PKCS#8 DER (what Java's PKCS8EncodedKeySpec reads), by way of PEM.
    set(_gf_pem ${GLYPHFALL_STORE_KEY_DIR}/store_private_key.pem)
    execute_process(COMMAND ${GF_OPENSSL} genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out ${_gf_pem}
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(rc EQUAL 0)
      execute_process(COMMAND ${GF_OPENSSL} pkcs8 -topk8 -nocrypt -in ${_gf_pem} -outform DER -out ${_gf_priv}
                      RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(rc EQUAL 0)
      file(CHMOD ${_gf_priv} PERMISSIONS OWNER_READ OWNER_WRITE)
      execute_process(COMMAND ${GF_OPENSSL} pkey -in ${_gf_pem} -pubout -outform DER -out ${_gf_pub}
                      RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    endif()
    file(REMOVE ${_gf_pem})
    if(NOT rc EQUAL 0)
      file(REMOVE ${_gf_priv} ${_gf_pub})
      message(FATAL_ERROR "cannot make the desktop store's key pair with ${GF_OPENSSL}")
    endif()
    message(STATUS "Made the desktop store's key pair in ${GLYPHFALL_STORE_KEY_DIR}")
  endif()
  execute_process(COMMAND ${GF_OPENSSL} base64 -A -in ${_gf_pub} OUTPUT_VARIABLE _gf_store_key
                  RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0 OR _gf_store_key STREQUAL "")
    message(FATAL_ERROR "cannot read the desktop store's public key ${_gf_pub}")
  endif()
else()
  set(_gf_store_key "${GLYPHFALL_STORE_PUBLIC_KEY}")
endif()
if(NOT _gf_store_key MATCHES "^[A-Za-z0-9+/]+=*$")
  message(FATAL_ERROR "GLYPHFALL_STORE_PUBLIC_KEY must be base64 (A-Z a-z 0-9 + / and = at the end)")
endif()

# gf_store_key_header(TARGET): generates StoreKeyValue.h with the verifying key and adds its folder
# to TARGET's private include path.
function(gf_store_key_header target)
  set(GF_STORE_KEY_LITERAL "\"${_gf_store_key}\"")
  set(dir ${CMAKE_BINARY_DIR}/generated/storekey)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/StoreKeyValue.h.in ${dir}/StoreKeyValue.h @ONLY)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
