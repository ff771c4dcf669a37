{{%AUTOESCAPE context="HTML"}}
{{#PROBLEM}}
<p class="fel">{{PROBLEM_TEXT}}</p>
{{/PROBLEM}}
<p>Logga in med din e-postadress och ditt lösenord för att se dina poäng, byta lösenord eller avsluta medlemskapet.</p>
<form method="post" action="{{MEMBER_PATH}}">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<label>E-postadress<br><input type="email" name="email" id="email" value="{{EMAIL}}" maxlength="64"></label>
<label>Lösenord<br><input type="password" name="password" id="password" value="" maxlength="64"></label>
<button type="submit" id="skicka">Logga in</button>
</form>
