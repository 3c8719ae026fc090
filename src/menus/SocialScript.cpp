#include "menus/SocialScript.h"

#include "app/Manager.h"
#include "engine/data/ComponentRegistry.h"

void SocialScript::OnFacebook() { Manager::Instance().FaceBookPost(kMessage, BPimage); }

void SocialScript::OnTwitter() { Manager::Instance().TwitterPost(kMessage, BPimage); }

void RegisterSocialScript(engine::ComponentRegistry& r) {
  r.Add<SocialScript>("SocialScript")
      .TENPIN_FIELD(SocialScript, BPimage)
      .TENPIN_OP(SocialScript, OnFacebook)
      .TENPIN_OP(SocialScript, OnTwitter);
}
