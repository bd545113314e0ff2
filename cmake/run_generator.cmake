# Runs an asset generator only when the generator itself changed: the game's
# code is linked into it, so every edit of the game relinks it, mostly into
# the very same program. The stamp keeps the hash of the program that made
# the files in place; the files are bit-identical for the same program.
#   cmake -DGENERATOR=path -DOUT_DIR=dir -DSTAMP=file -P run_generator.cmake
file(SHA256 "${GENERATOR}" hash)
if(EXISTS "${STAMP}")
  file(READ "${STAMP}" made_by)
  if(made_by STREQUAL hash)
    file(TOUCH "${STAMP}")
    return()
  endif()
endif()
get_filename_component(name "${GENERATOR}" NAME)
message(STATUS "${name}: writing ${OUT_DIR}")
execute_process(COMMAND "${GENERATOR}" "${OUT_DIR}" RESULT_VARIABLE failed)
if(failed)
  file(REMOVE "${STAMP}")
  message(FATAL_ERROR "${name} failed: ${failed}")
endif()
file(WRITE "${STAMP}" "${hash}")
