# Fuzz targets of the console services' readers (see tests/fuzz/fuzz.cmake), paths from this
# folder.
quorlin_fuzz(disc_faults_fuzz SOURCES disc_faults_fuzz.cpp LIBS sdk SEEDS disc_faults_seeds
  ARGS -dict=${CMAKE_CURRENT_LIST_DIR}/disc_faults.dict -max_len=8192)
quorlin_fuzz(disc_names_fuzz SOURCES disc_names_fuzz.cpp LIBS sdk SEEDS disc_names_seeds ARGS -max_len=4096)
target_include_directories(disc_names_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
quorlin_fuzz(hbm_data_fuzz SOURCES hbm_data_fuzz.cpp LIBS sdk SEEDS hbm_data_seeds.cpp
  ARGS -dict=${CMAKE_CURRENT_LIST_DIR}/hbm_data.dict -max_len=8192)
