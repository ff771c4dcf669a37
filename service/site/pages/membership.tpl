{{%AUTOESCAPE context="HTML"}}
<p>Som medlem är du med i tävlingarna och kan registrera dina poäng från spelet. Medlemskapet är gratis och kan sägas upp när som helst på <a href="{{MEMBER_PATH}}">Mitt medlemskap</a>. Läs <a href="{{RULES_PATH}}">tävlingsreglerna</a> och <a href="{{PRIVACY_PATH}}">hur vi hanterar dina uppgifter</a>.</p>
<form method="post" action="{{MEMBERSHIP_PATH}}">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<label for="joinemail">E&#8209;postadress</label>
<input type="text" inputmode="email" name="joinemail" id="joinemail" value="{{EMAIL}}" maxlength="64" autocomplete="email" autocapitalize="off" spellcheck="false" required{{#EMAIL_WRONG}} aria-invalid="true" aria-describedby="fel"{{/EMAIL_WRONG}}>
<label for="newpassword">Lösenord</label>
<p class="tips" id="regel">{{PASSWORD_RULE}}</p>
<input type="password" name="newpassword" id="newpassword" value="" maxlength="64" autocomplete="new-password" required aria-describedby="{{#PASSWORD_WRONG}}fel {{/PASSWORD_WRONG}}regel"{{#PASSWORD_WRONG}} aria-invalid="true"{{/PASSWORD_WRONG}}>
<label for="newpassword2">Lösenordet en gång till</label>
<input type="password" name="newpassword2" id="newpassword2" value="" maxlength="64" autocomplete="new-password" required{{#PASSWORD2_WRONG}} aria-invalid="true" aria-describedby="fel"{{/PASSWORD2_WRONG}}>
<label for="tipsare">Tipsarens e&#8209;postadress (frivilligt)</label>
<input type="text" inputmode="email" name="tipsare" id="tipsare" value="{{RECRUITER}}" maxlength="64" autocomplete="off" autocapitalize="off" spellcheck="false"{{#RECRUITER_WRONG}} aria-invalid="true" aria-describedby="fel"{{/RECRUITER_WRONG}}>
<button type="submit" id="skicka">Bli medlem</button>
</form>
