# JNI support: jni.h from the JDK. The engine calls the VM only through the function tables of
# the JavaVM and JNIEnv it is given, so it links no libjvm (the JVM fixture of the tests does).
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64/include/jni.h)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(JNI 17 REQUIRED COMPONENTS JVM)
target_include_directories(engine SYSTEM PUBLIC ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2})
# The headers javac writes for the Java stand-in's native methods (java/): the natives defined
# here include them, so a signature that drifts from the Java declaration does not compile.
target_link_libraries(engine PUBLIC dovrakit_jni_headers)
