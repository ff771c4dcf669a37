{{%AUTOESCAPE context="HTML"}}
{{#PROBLEM}}
<p class="fel">{{PROBLEM_TEXT}}</p>
{{/PROBLEM}}
<p>Som medlem är du med i tävlingarna och kan registrera dina poäng från spelet. Medlemskapet är gratis och kan sägas upp när som helst på <a href="/medlem/">Mitt medlemskap</a>. Läs <a href="/regler/">tävlingsreglerna</a> och <a href="/integritet/">hur vi hanterar dina uppgifter</a>.</p>
<form method="post" action="/registrera/">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<label>E-postadress<br><input type="email" name="email" id="email" value="{{EMAIL}}" maxlength="64"></label>
<label>Lösenord (8 till 16 tecken)<br><input type="password" name="password" id="password" value="" maxlength="64"></label>
<label>Lösenordet en gång till<br><input type="password" name="password2" id="password2" value="" maxlength="64"></label>
<label>Tipsarens e-postadress (frivilligt)<br><input type="email" name="tipsare" id="tipsare" value="{{RECRUITER}}" maxlength="64"></label>
<button type="submit" id="skicka">Bli medlem</button>
</form>
