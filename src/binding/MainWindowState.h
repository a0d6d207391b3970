#pragma once
// What the main window keeps for the parameter binding, apart from its widgets. The desktop tool
// owns one inside its main window; the CLI and tests own one directly.
namespace zz {

struct MainWindowState {
    // Last known Camera Link configuration, pixel format and clock frequency codes; the pixel
    // format rule of the exposure limits reads them.
    int m_ClConfguration = 1;
    int m_BitAllocation = 3;
    int m_SensClkFreq = 2;

    // The start-up connection succeeded (channel open, model identified), or the communication
    // dialog connected later. Loading a sequencer entry does nothing while it is false.
    bool connected = false;
    // Set by the communication dialog when it connects while the start-up is still running.
    bool changedDuringStartUp = false;
    // The camera reset closes the window without the exit question.
    bool exitWithoutAsking = false;
    // The area last chosen in "&Load settings" or "&Store settings".
    int flashArea = 0;

    // The values the main window's initialisation sets before it connects.
    void ResetLinkFormat() {
        m_ClConfguration = 1;
        m_BitAllocation = 3;
        m_SensClkFreq = 2;
    }
};

}  // namespace zz
