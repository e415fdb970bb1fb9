#include "installer/app/mainform/ExecuteThread.h"

namespace orv {

TExecuteThread::TExecuteThread(std::function<void()> procedure)
    : Thread([procedure = std::move(procedure)] {
          // A failure of the procedure must not end the program.
          try {
              procedure();
          } catch (...) {
          }
      }) {}

TExecuteThread::~TExecuteThread() {
    if (Thread.joinable())
        Thread.join();
}

} // namespace orv
