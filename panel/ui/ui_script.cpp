#include "ui/ui_script.h"

#include <algorithm>

namespace ui {
namespace {
UiScript* current = nullptr;
}

UiScript::UiScript() : previous_(current)
{
    current = this;
}

UiScript::~UiScript()
{
    current = previous_;
}

UiScript* UiScript::active()
{
    return current;
}

UiScript& UiScript::answer(MessageAnswer answer)
{
    answers_.push_back(answer);
    return *this;
}

std::vector<MessageBoxRequest> UiScript::messageBoxes() const
{
    std::vector<MessageBoxRequest> boxes;
    for (const Interaction& i : log_) {
        if (i.kind == InteractionKind::MessageBox)
            boxes.push_back(i.message);
    }
    return boxes;
}

int UiScript::unscripted() const
{
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [](const Interaction& i) { return !i.scripted; }));
}

int UiScript::endRequests() const
{
    return static_cast<int>(std::count_if(log_.begin(), log_.end(),
                                          [](const Interaction& i) { return i.kind == InteractionKind::EndProgram; }));
}

void UiScript::clear()
{
    answers_.clear();
    log_.clear();
}

MessageAnswer UiScript::takeMessageBox(const MessageBoxRequest& request)
{
    if (onBox)
        onBox(request);
    Interaction record;
    record.kind = InteractionKind::MessageBox;
    record.message = request;
    if (answers_.empty()) {
        record.scripted = false;
        record.answer = answerAt(request.buttons, request.defaultButton);
    } else {
        record.answer = answers_.front();
        answers_.pop_front();
    }
    log_.push_back(record);
    return record.answer;
}

void UiScript::recordEndProgram()
{
    Interaction record;
    record.kind = InteractionKind::EndProgram;
    log_.push_back(record);
}

} // namespace ui
