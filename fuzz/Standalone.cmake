# Standalone.cmake: adds fuzz/ and tests/fuzz/ to a configure of a tree whose top
# level does not add them yet: cmake -DCMAKE_PROJECT_INCLUDE=<this file> ... They
# are read at the end of the top level (where the libraries and bt_add_test
# exist), which allows no new subdirectories, so their lists are included.
function(bt_fuzz_wire_standalone)
  if(BREWTICK_FUZZ AND NOT TARGET fuzz_registry_store)
    include(${CMAKE_SOURCE_DIR}/fuzz/CMakeLists.txt)
  endif()
  if(NOT TARGET fuzz_corpus_tests)
    include(${CMAKE_SOURCE_DIR}/tests/fuzz/CMakeLists.txt)
  endif()
endfunction()
cmake_language(DEFER CALL bt_fuzz_wire_standalone)
