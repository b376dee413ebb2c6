# The user-default store file is XML.
find_package(pugixml REQUIRED)
target_link_libraries(engine PUBLIC pugixml::pugixml)
