# Authored-file loader sources of zv_stage.
target_sources(zv_stage PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/checked_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vector_drawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_description.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/authored_instance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timeline_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/authored_book.cpp
)
