# Runs at install time, after the binaries are in place: each binary's debug information goes into
# a file of its own (NAME.debug, linked from the binary by a debug link, so a debugger given the
# folder finds it), the binary is stripped, and the debug files are packed into one archive beside
# the build, for support. Set before: STRIP_OBJCOPY, STRIP_BIN (below the prefix), STRIP_ARCHIVE.
set(bin "${CMAKE_INSTALL_PREFIX}/${STRIP_BIN}")
get_filename_component(archive_dir "${STRIP_ARCHIVE}" DIRECTORY)
set(debug_dir "${archive_dir}/debug-info")
file(REMOVE_RECURSE "${debug_dir}")
file(MAKE_DIRECTORY "${debug_dir}")
file(GLOB binaries "${bin}/*.dll" "${bin}/*.exe")
foreach(binary IN LISTS binaries)
  get_filename_component(name "${binary}" NAME)
  execute_process(COMMAND "${STRIP_OBJCOPY}" --only-keep-debug "${binary}" "${debug_dir}/${name}.debug"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    # The link is added from inside the debug folder: objcopy records the file's name alone.
    execute_process(COMMAND "${STRIP_OBJCOPY}" --strip-debug --add-gnu-debuglink=${name}.debug "${binary}"
                    WORKING_DIRECTORY "${debug_dir}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot strip ${binary}: ${err}")
  endif()
endforeach()
file(GLOB debug_files RELATIVE "${debug_dir}" "${debug_dir}/*.debug")
file(REMOVE "${STRIP_ARCHIVE}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${STRIP_ARCHIVE}" --format=zip ${debug_files}
                WORKING_DIRECTORY "${debug_dir}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot write ${STRIP_ARCHIVE}")
endif()
file(REMOVE_RECURSE "${debug_dir}")
message(STATUS "Stripped ${bin}; debug information in ${STRIP_ARCHIVE}")
