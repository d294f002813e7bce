#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIWindow.h"

class UIButton;
class UILabel;

struct UISystemSheetChoice {
    std::string title;
    // The choice in force now (the route that plays, the device in session): shown with a tick.
    bool checked = false;
    // Ends something (stop casting): drawn in red.
    bool destructive = false;
    std::function<void()> action;
};

// A sheet the system draws over every window of the app, as its device chooser and route picker
// are: a title, the choices and Cancel, on a dimmed screen (at the foot of a phone's screen, in
// the middle of a pad's). Its cards slide up from the bottom edge as the screen dims, and back
// down when it goes. A choice, Cancel or a tap on the dimmed screen takes it down first and then
// runs its action. The system holds a sheet while it shows; it never becomes the key window.
class UISystemSheet : public UIWindow {
  public:
    static constexpr UIWindowLevel kLevel = UIWindowLevelAlert + 100;
    static constexpr CGFloat kRowHeight = 57;
    static constexpr double kSlideDuration = 0.3;

    static std::shared_ptr<UISystemSheet> present(const std::string& identifier,
                                                  const std::string& title,
                                                  std::vector<UISystemSheetChoice> choices,
                                                  std::function<void()> cancelled = nullptr);
    // Sheets on screen, oldest first.
    static std::vector<std::shared_ptr<UISystemSheet>> presentedSheets();

    UISystemSheet(const std::string& identifier, const std::string& title,
                  std::vector<UISystemSheetChoice> choices, std::function<void()> cancelled);

    const std::string& title() const { return title_; }
    const std::vector<UISystemSheetChoice>& choices() const { return choices_; }
    bool isPresented() const;

    // What it offers changed while it shows (the session it names ended): the new title and
    // choices take the old ones' place.
    void setContent(const std::string& title, std::vector<UISystemSheetChoice> choices);

    // Taken down without an answer (whoever showed it withdraws it); nothing runs. It answers
    // nothing more at once, and its window goes once the cards have slid away.
    void dismiss();
    void choose(std::size_t index);
    void cancel();

    void layoutSubviews() override;

  private:
    std::string title_;
    std::vector<UISystemSheetChoice> choices_;
    std::function<void()> cancelled_;
    std::shared_ptr<UIView> dimmingView_, card_, cancelCard_;
    std::shared_ptr<UILabel> titleLabel_;
    std::vector<std::shared_ptr<UIView>> rows_, separators_;

    void _build(const std::string& identifier);
    void _buildRows();
    void _slide(bool in);
    void _rowTapped(UIButton* sender);
    void _answer(const std::function<void()>& action);
};
