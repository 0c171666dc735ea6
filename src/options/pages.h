// The two options pages: the frame and the input wait they share, page 1 (card backs, table
// colour, instructions and scoreboard) and page 2 (switches and the music choices).
#pragma once

class begin {
  public:
    virtual void write();
    void screen(int locx);
    int control(unsigned whi, unsigned& where, int& item, int& row);
};

class page1 : public begin {
  public:
    void write() override;
    void cards();
    void init();
    void scoreprep();
    unsigned where; // 1 the large backs, 2 the small backs
    page1();
    int setandgo();
};

class page2 : public begin {
  public:
    void write() override;
    void onoffarrows(unsigned on, unsigned whi);
    void init();
    void musicsel(int whi);
    unsigned where; // 1-3 the switches, 4-11 the parts of the music selection
    page2();
    int setandgo();
};
