# Run by the install twice: first (tessaroon_step "before") to note which of
# the directories the install writes into do not exist yet, last ("after") to
# write the list "make uninstall" works from: every file the install wrote,
# relative to the prefix, then the directories it made, deepest first and
# marked by a trailing "/", so that they go once they are empty again.
# Directories made by an earlier install into the same prefix stay listed.
#   tessaroon_list  the list's path under the prefix
#   tessaroon_dirs  the directories the install writes into, under the prefix
#   tessaroon_run   the build's run directory, whose image/ and sound/ trees
#                   are copied under tessaroon_data
set(root "${CMAKE_INSTALL_PREFIX}/")
set(staged "$ENV{DESTDIR}${root}")

if(tessaroon_step STREQUAL "before")
  set(wanted ${tessaroon_dirs})
  foreach(kind image sound)
    file(GLOB_RECURSE subs LIST_DIRECTORIES true RELATIVE "${tessaroon_run}"
         "${tessaroon_run}/${kind}/*")
    list(APPEND wanted "${tessaroon_data}/${kind}")
    foreach(sub ${subs})
      if(IS_DIRECTORY "${tessaroon_run}/${sub}")
        list(APPEND wanted "${tessaroon_data}/${sub}")
      endif()
    endforeach()
  endforeach()
  # Each directory and its parents up to the prefix, which itself is not ours.
  set(tessaroon_new_dirs "")
  foreach(d ${wanted})
    if(IS_ABSOLUTE "${d}")
      continue()
    endif()
    while(NOT d STREQUAL "" AND NOT d STREQUAL ".")
      if(NOT IS_DIRECTORY "${staged}${d}")
        list(APPEND tessaroon_new_dirs "${d}/")
      endif()
      get_filename_component(d "${d}" DIRECTORY)
    endwhile()
  endforeach()
  if(EXISTS "${staged}${tessaroon_list}")
    file(STRINGS "${staged}${tessaroon_list}" old REGEX "/$")
    list(APPEND tessaroon_new_dirs ${old})
  endif()
  list(REMOVE_DUPLICATES tessaroon_new_dirs)
  # Deepest first: a directory sorts before the ones inside it.
  list(SORT tessaroon_new_dirs ORDER DESCENDING)
  return()
endif()

string(LENGTH "${root}" n)
set(list "${tessaroon_list}\n")
foreach(f ${CMAKE_INSTALL_MANIFEST_FILES})
  string(FIND "${f}" "${root}" at)
  if(at EQUAL 0)
    string(SUBSTRING "${f}" ${n} -1 rel)
    string(APPEND list "${rel}\n")
  endif()
endforeach()
foreach(d ${tessaroon_new_dirs})
  string(APPEND list "${d}\n")
endforeach()
file(WRITE "${staged}${tessaroon_list}" "${list}")
