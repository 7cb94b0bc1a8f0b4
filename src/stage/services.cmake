# Service sources of zv_stage: the platform services that the book calls.
target_sources(zv_stage PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/serial_worker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store_open_handlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sqlite_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drive_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_decoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/whole_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/background_file_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_file_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lottie_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/background_overlay_loading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/private_folder.cpp
)
