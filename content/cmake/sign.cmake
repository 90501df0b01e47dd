# cmake -DKEY_DIR=... -DINSTALLER=... -P sign.cmake
# Makes the demonstration key pair once, in the build tree only, and signs the sample installer:
# KEY_DIR/public_key.txt (base64 of the raw Ed25519 public key) and KEY_DIR/signature.txt.
find_program(OPENSSL openssl REQUIRED)
set(_key ${KEY_DIR}/sample.key)
if(NOT EXISTS ${_key})
  file(MAKE_DIRECTORY ${KEY_DIR})
  execute_process(COMMAND ${OPENSSL} genpkey -algorithm ed25519 -out ${_key} COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD ${_key} PERMISSIONS OWNER_READ OWNER_WRITE)
endif()
# The DER public key ends with the 32 raw key bytes.
execute_process(COMMAND ${OPENSSL} pkey -in ${_key} -pubout -outform DER
                COMMAND tail -c 32
                COMMAND ${OPENSSL} base64 -A
                OUTPUT_VARIABLE _public COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${OPENSSL} pkeyutl -sign -inkey ${_key} -rawin -in ${INSTALLER}
                COMMAND ${OPENSSL} base64 -A
                OUTPUT_VARIABLE _signature COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${KEY_DIR}/public_key.txt "${_public}\n")
file(WRITE ${KEY_DIR}/signature.txt "${_signature}\n")
