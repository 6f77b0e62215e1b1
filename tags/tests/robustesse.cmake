# Included by tags/tests/CMakeLists.txt: the tests on real encoders' files, and the readers
# run under AddressSanitizer and UBSan on truncated, random and hostile files.

tunevault_test(test_fichiers SOURCES test_fichiers.cpp LIBS tags)
target_compile_definitions(test_fichiers PRIVATE DOSSIER_FICHIERS="${CMAKE_CURRENT_SOURCE_DIR}/fichiers")

# A second copy of the tags library, built with the sanitizers, from the same sources.
set(options_sanitiseurs -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
get_target_property(sources_asan tags SOURCES)
add_library(tags_asan STATIC ${sources_asan})
get_target_property(liens_tags tags LINK_LIBRARIES)
target_link_libraries(tags_asan PUBLIC ${liens_tags})
target_compile_options(tags_asan PRIVATE ${options_sanitiseurs})
# Qt's own bounds checks (QByteArray::operator[] and the like), off in a release build: a read
# past a QByteArray's size but inside its allocation is invisible to AddressSanitizer.
target_compile_definitions(tags_asan PRIVATE QT_FORCE_ASSERTS)
target_link_options(tags_asan PUBLIC -fsanitize=address,undefined)

tunevault_test(test_robustesse SOURCES test_robustesse.cpp LIBS tags_asan)
target_compile_options(test_robustesse PRIVATE ${options_sanitiseurs})
target_link_options(test_robustesse PRIVATE -fsanitize=address,undefined)
set_tests_properties(test_robustesse PROPERTIES TIMEOUT 300)
