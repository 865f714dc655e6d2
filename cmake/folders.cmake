# One static library per folder of the system, from whatever sources the folder holds.
# The folders call each other both ways where one class spans several of them, so
# everything that links the system links the libraries as one group.

set(CG_SYSTEM_LIBS "" CACHE INTERNAL "")

function(cg_folder_library folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  # the exports live in the plug-in itself, not in the folder library
  list(FILTER sources EXCLUDE REGEX "/app/exports\\.cpp$")
  if(NOT sources)
    return()
  endif()
  set(lib cg${folder})
  add_library(${lib} STATIC ${sources})
  target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${lib} PUBLIC cgplatform JPEG::JPEG)
  if(CG_FUZZ)
    target_compile_options(${lib} PRIVATE ${CG_FUZZ_COVERAGE})
  endif()
  set(CG_SYSTEM_LIBS ${CG_SYSTEM_LIBS} ${lib} CACHE INTERNAL "")
endfunction()

# cgsystem: the whole system for programs and tests that link it directly.
function(cg_system_target)
  add_library(cgsystem INTERFACE)
  target_include_directories(cgsystem INTERFACE ${CMAKE_SOURCE_DIR})
  if(CG_SYSTEM_LIBS)
    string(REPLACE ";" "," group "${CG_SYSTEM_LIBS}")
    target_link_libraries(cgsystem INTERFACE "$<LINK_GROUP:RESCAN,${group}>")
  endif()
  target_link_libraries(cgsystem INTERFACE cgplatform JPEG::JPEG)
endfunction()
