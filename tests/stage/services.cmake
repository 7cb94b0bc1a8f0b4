# Service tests.
zv_test(stage_services_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sqlite_store_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_reader_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/drive_paths_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/overlay_loading_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_clipboard_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/private_folder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fake_services_test.cpp
  LIBS zv_stage)
