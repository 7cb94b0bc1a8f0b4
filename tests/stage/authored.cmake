zv_test(stage_authored_tests SOURCES authored_book_test.cpp LIBS zv_stage)
