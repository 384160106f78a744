# Shared compile settings and the per-layer library helper.

set(PHONIX_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(PHONIX_WERROR)
  list(APPEND PHONIX_WARNINGS -Werror)
endif()
if(PHONIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(phonix_warnings target)
  target_compile_options(${target} PRIVATE ${PHONIX_WARNINGS})
endfunction()

# phonix_layer(<name> DEPS <libs...>)
# One static library per folder of src/, built from every .cpp in it and its
# subfolders; a main/ subfolder holds a program entry and stays out.
# Headers are included as "<layer>/<subfolder>/<file>.h" from src/.
function(phonix_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.h)
  list(FILTER sources EXCLUDE REGEX "^main/")
  list(FILTER headers EXCLUDE REGEX "^main/")
  if(NOT sources)
    # A layer that holds nothing yet still takes part in the link graph.
    add_library(phonix_${name} INTERFACE)
    target_include_directories(phonix_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(phonix_${name} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(phonix_${name} STATIC ${sources} ${headers})
  target_include_directories(phonix_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(phonix_${name} PUBLIC ${L_DEPS})
  phonix_warnings(phonix_${name})
endfunction()

# phonix_test_dir(<name> DEPS <libs...>)
# One GoogleTest executable from every .cpp in the current folder.
function(phonix_test_dir name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_DEPS} phonix_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  phonix_warnings(${name})
  # ctest -L unit | widget | e2e, by the folder the tests live in.
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests/ui$")
    set(label widget)
  elseif(CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests/e2e$")
    set(label e2e)
  else()
    set(label unit)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "PHONIX_BIN_DIR=${PROJECT_BINARY_DIR}"
               ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen"
               LABELS ${label})
endfunction()
