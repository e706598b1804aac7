# tamarack_add_test(NAME SOURCES ... LIBS ...)
# Every test is a Qt Test executable registered with CTest; GUI tests run offscreen.
function(tamarack_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAMARACK_SOURCE_DIR=${PROJECT_SOURCE_DIR};TAMARACK_SHARED_DATA=${PROJECT_SOURCE_DIR}/../shared/data"
        TIMEOUT 600)
endfunction()
