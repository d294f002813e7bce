#pragma once

// The renderer's one switch: after install(), text is measured with the pango engine that also
// draws it (fonts from the face map), instead of the font-free estimate, and layers take the
// pictures their transitions fade from; the font configuration is read then. The host calls it at
// start-up, and so does every test that measures or draws text.
class UIRenderer {
  public:
    static void install();
};
